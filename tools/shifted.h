// Included before a program's source (-include) in the timing driver's shifted build: a function that nothing
// calls, 40 bytes long, ahead of the program's functions, so that their code lies some 48 bytes further on than
// in the build the demo times, and every loop falls elsewhere across the processor's 64-byte lines.
#ifndef TOOLS_SHIFTED_H
#define TOOLS_SHIFTED_H

// Internal to each program's code, and kept although nothing calls it.
[[gnu::used]] static void placement_shift()
{
    __asm__ volatile(".skip 40");
}

#endif
