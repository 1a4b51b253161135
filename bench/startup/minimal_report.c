/* The baseline of the start-up benchmark: the smallest C program that writes the same four
   report lines, one fwrite each. */
#include <stdio.h>
#include <string.h>

int main(void) {
  static const char* const lines[] = {
      "ORVANTIS QZ Brastovin Proof Trains v0.6.15\n",
      "Zorv 4.26.0 core-only source package loaded.\n",
      "Proof PDFs authoritative; classical routes governing; QZ and KV42 support verification.\n",
      "Packaged evidence standing: COMPLETE\n",
  };
  for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
    size_t size = strlen(lines[i]);
    if (fwrite(lines[i], 1, size, stdout) < size) return 1;
  }
  return 0;
}
