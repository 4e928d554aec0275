#pragma once

#include <functional>

namespace orvane {

// Runs `work` on the main thread, from its event loop, after the work posted there before it.
// Any thread.
//
// Shutdown rule: work posted while there is no application object, or once the application has
// begun to go away (the start of QCoreApplication's teardown, where Qt calls its post routines),
// is dropped unrun. Work dropped at the post is destroyed on the posting thread; work already
// queued is destroyed on the main thread with the queue. It never runs on another thread and
// never reaches a destroyed object.
void postToMainThread(std::function<void()> work);

// True on the thread that runs the application's event loop, while there is an application.
bool isMainThread();

}  // namespace orvane
