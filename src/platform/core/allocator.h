#pragma once

// How the process's memory allocator is set up for a long run. Does nothing where the C library
// offers no such setting.
namespace eng {

// Makes every block of 256 KiB or more a mapping of its own, returned to the system when it is
// freed. Downloaded bodies and decoded pictures of several MiB come and go all run long; glibc
// would otherwise raise its mapping threshold to the size of the first such block freed, carve
// the later ones from the heap, and keep the heap's pages resident past the small blocks living
// above them: memory then climbs to the largest mix of bodies ever seen and stays there. Call
// once, first thing in main.
void useOwnMappingsForLargeBlocks();

}  // namespace eng
