#include "app/memory_tuning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMARK_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMARK_OWN_ALLOCATOR 1
#endif
#endif

// A schedule's or report's blocks run to megabytes. Once the settings take,
// such a block comes from the heap (no fresh pages mapped for it) and its
// pages stay with the program after it is freed.
TEST(MemoryTuningTest, MegabyteBlocksComeFromTheHeapAndStayThere)
{
#if defined(QUILLMARK_OWN_ALLOCATOR) || !defined(__GLIBC__)
    // Another allocator takes the calls and ignores them: said, not hidden.
    EXPECT_FALSE(KeepFreedMemory());
#else
    ASSERT_TRUE(KeepFreedMemory());

    constexpr std::size_t kBlock = 24u * 1024 * 1024;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    char* block = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "the block was mapped on its own";
    std::free(block);
    EXPECT_GE(mallinfo2().fordblks, kBlock) << "the freed block went back to the system";
#endif
}
