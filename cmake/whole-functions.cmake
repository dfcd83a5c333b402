# Every function stays a function of its own under its own name, so that the
# profile's calls and times are per function as written:
#   -fno-inline                  no function is merged into its caller
#   -fno-optimize-sibling-calls  the double recursion stays two real calls and
#                                quicksort's last call is not turned into a jump
#                                (either would lose calls from the call graph)
#   -fno-ipa-cp -fno-ipa-sra     GCC makes no .constprop or .isra clones,
#   -fno-partial-inlining        no .part pieces,
#   -fno-ipa-icf                 and folds no two functions into one
add_library(whole_functions INTERFACE)
target_compile_options(whole_functions INTERFACE
  -fno-inline -fno-optimize-sibling-calls
  $<$<CXX_COMPILER_ID:GNU>:-fno-ipa-cp -fno-ipa-sra -fno-partial-inlining -fno-ipa-icf>)

# Speed of the Profile build (its -O2 comes from the presets), per compiler,
# as bench/bench.py measures it:
#   GCC: -fno-tree-slp-vectorize  GCC's -O2 (12 and 14) merges the neighbour
#        loads and the exchange of bubblesort and shakersort into 8-byte moves;
#        the next step's load then overlaps the store before it, cannot be
#        forwarded from it, and waits: the two sorts run about three times slower.
#   GCC: -ftree-partial-pre  GCC 14's -O2 reloads a[min] in selectsort's inner
#        loop; partial redundancy elimination keeps it in a register, as GCC 12
#        does without it (about 8 % of sortshow on GCC 14, no change on GCC 12).
#   Clang (14 and 19): its -O2 as it stands is within a few per cent of -O1 and -O3.
target_compile_options(whole_functions INTERFACE
  "$<$<AND:$<CONFIG:Profile>,$<CXX_COMPILER_ID:GNU>>:-fno-tree-slp-vectorize;-ftree-partial-pre>")
