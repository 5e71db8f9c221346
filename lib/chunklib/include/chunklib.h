#ifndef CHUNKLIB_H
#define CHUNKLIB_H

// chunklib: a binary container of nested, tagged chunks held in memory. A 6-byte
// header (four tag characters, major and minor version) precedes the chunks; each
// chunk is a 16-bit identifier, a 32-bit little-endian payload length and the
// payload. The identifier's low four bits may name a basic type of fixed size
// (ChunkLib::BDT), and under flag bit 0 such a chunk is stored without a length.
// Ownership: WriteBuffer owns the image it grows; ReadBuffer walks a caller's
// buffer that must outlive it and copies nothing.
// Failure: nothing throws or prints. The reader answers 0 from openChunk and false
// from read when data runs out, and cuts every chunk at its parent's and the
// buffer's end; the writer ignores an overwrite outside its image; save returns
// false and leaves the previous file whole. CL_ASSERT stops on programming errors.
// Depends on: the C++ and POSIX libraries only.

#include "cl_assert.h"
#include "cl_bdt.h"
#include "cl_readbuffer.h"
#include "cl_types.h"
#include "cl_writebuffer.h"

#endif
