#pragma once
// The first scene of the client, built in code: a phone build ships it as a
// scene file, the headless player builds the same objects.

namespace client_app {

// "Boot" holding "AppStart" (the start component), "UIRoot" with the
// toolkit's root, the eight layer containers of the panels and the UI camera,
// and "Main Camera" tagged as main.
// False, with a message, when the UI layer setting names no layer.
[[nodiscard]] bool BuildFirstScene();

}  // namespace client_app
