// Lumen: command line, then the program body.
int main() { return 0; }
