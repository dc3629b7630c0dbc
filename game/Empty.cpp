// Keeps the library targets valid while a folder has no sources of its own.
namespace bubble_empty {}
