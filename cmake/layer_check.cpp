// Linked with every object of one library and only the libraries it declares: a call into a layer
// above it is an undefined reference here.
int main() { return 0; }
