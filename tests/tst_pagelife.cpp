// An empty program that ends at once with exit code 0.
int main() {}
