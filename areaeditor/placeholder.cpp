// areaeditor jobs.
