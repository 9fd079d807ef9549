// The program that links every object of one library with only what the library links: it does
// nothing, and it exists only if that link succeeds.
int main() {
  return 0;
}
