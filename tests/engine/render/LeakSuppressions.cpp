// Sanitizer builds: Mesa's software rasteriser keeps a few small allocations of its own past
// the end of a run (seen with 2,000 merged shards). They are the driver's, not ours; without
// this every GL test of the debug build would fail on them.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }
