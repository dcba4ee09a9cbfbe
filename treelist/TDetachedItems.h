#pragma once
// Items taken out of their view all at once, freed afterwards a piece at a
// time from the message queue: emptying a list of a million rows costs no
// more than emptying one of ten, and the window handles its messages
// between the pieces. The items belong to no view any longer: freeing them
// tells none, so their view may be gone by then. Once a large list's items
// are freed, the memory they took goes back to the system in pieces too.

#include <cstddef>
#include <functional>
#include <vector>

class TDetachedItems {
public:
    // Takes over Items, entries of an item list (nil ones are skipped),
    // whose view has forgotten every one of them, and queues their freeing
    // with their children's.
    static void Adopt(std::vector<void*> Items);
    // Whether items wait to be freed, or their memory to be given back.
    static bool Pending();
    // Frees every item that waits, at once; the memory stays.
    static void FreeAll();

    // Items freed in one piece.
    static constexpr size_t kPiece = 4096;
    // Chunks of the control's block pools given back in one piece.
    static constexpr size_t kChunksPerPiece = 64;

private:
    static void freePiece();
    // Frees the next item that waits, its children queued behind the
    // others; false when none waits.
    static bool freeNext();
};

// A test hook run after each piece of the queue's work, before the next
// messages; unset, it costs one test per piece.
void SetDetachedItemsPieceHook(std::function<void()> Hook);
