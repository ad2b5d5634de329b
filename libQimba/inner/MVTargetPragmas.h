// A stretch of a source file compiled for a wider instruction set than the
// baseline: the functions between MV_TARGET_BEGIN("avx2") and MV_TARGET_END()
// may use it, everything after runs on any processor. Headers with inline
// code are included before the stretch, so that none of it is compiled for
// the wider set (the linker may keep any one copy of an inline function).
#pragma once

#define MV_PRAGMA(...) _Pragma(#__VA_ARGS__)

#if defined(__clang__)
#define MV_TARGET_BEGIN(set) MV_PRAGMA(clang attribute push(__attribute__((target(set))), apply_to = function))
#define MV_TARGET_END() MV_PRAGMA(clang attribute pop)
#else
#define MV_TARGET_BEGIN(set) MV_PRAGMA(GCC push_options) MV_PRAGMA(GCC target(set))
#define MV_TARGET_END() MV_PRAGMA(GCC pop_options)
#endif
