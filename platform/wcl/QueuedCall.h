#pragma once
// Work for the user-interface thread that waits its turn in the message
// queue, as a posted message does.

#include <functional>

// Queues Call to run on the user-interface thread behind the messages
// queued before it; a call queued while the queue is handled waits for its
// next pass. False, and Call dropped, when no application handles messages.
bool QueueCall(std::function<void()> Call);
