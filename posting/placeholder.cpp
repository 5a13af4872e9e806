// posting jobs.
