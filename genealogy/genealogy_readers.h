#pragma once

// One call that registers every genealogy importer the library holds, for programs that link the
// library statically: the linker leaves out a reader's object file (and with it the reader's own
// start-up registration) when nothing refers to it, so the program names them all here.

namespace orvane::genealogy {

// Registers each importer once, however often it is called.
void RegisterGenealogyReaders();

}  // namespace orvane::genealogy
