# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: compilers and sanitizer runtime options.
# Known-benign reports are suppressed only through the commented files in tests/sanitizers/.
supp="$root/tests/sanitizers"

export CC="${CC:-clang}" CXX="${CXX:-clang++}"

symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
if [ -n "$symbolizer" ]; then
    export ASAN_SYMBOLIZER_PATH="$symbolizer" TSAN_SYMBOLIZER_PATH="$symbolizer"
fi

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:suppressions=$supp/asan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="second_deadlock_stack=1:suppressions=$supp/tsan.supp"
