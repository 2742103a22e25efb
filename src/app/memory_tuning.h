#pragma once

// Keeps memory the program frees for its next use instead of handing it
// back to the system at once. Reports, schedules and their sheets allocate
// and free blocks of megabytes on every open or recalculation; fetching
// fresh pages from the system for each costs page faults, which are slow on
// virtual machines (reading the cells of a 255-case report took three times as long). Call once
// at start. Returns false where the C library refused or lacks these
// settings (another allocator, as under a sanitizer), and then changes nothing.
bool KeepFreedMemory();
