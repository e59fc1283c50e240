// The headless driver entry points (being written).
