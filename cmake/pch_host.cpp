// Compiles the shared precompiled header; it holds no code of its own.
