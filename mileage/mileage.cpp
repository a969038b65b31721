// Subsystem 2: the mileage log and its registers (employees, vehicles, routes, trip purposes, tags, entries).
