#pragma once
// Internal: the asynchronous scene loads and unloads of SceneManager. Only
// Scene.cpp and SceneLoading.cpp include this.

namespace platform::detail {

// At the end of a frame, before the queued loads are built: moves every
// asynchronous load whose last frame this is into the queue and moves the
// progress of the others on.
void QueueDueAsyncSceneLoads();
// After the queued loads and unloads ran: finishes their operations.
void FinishAsyncSceneOperations();

}  // namespace platform::detail
