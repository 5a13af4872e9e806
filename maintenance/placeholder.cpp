// maintenance jobs.
