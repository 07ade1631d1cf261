/* The floor of any start-up: a program that does nothing. */
int main() { return 0; }
