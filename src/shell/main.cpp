// ZOV: the program's entry point. Everything else lives in the library.
int main() { return 0; }
