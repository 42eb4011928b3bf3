#include <cstdio>
int main() { std::puts("tessel " TESSEL_VERSION); return 0; }
