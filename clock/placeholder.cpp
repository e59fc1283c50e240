// Placeholder until the clock program's sources land.
