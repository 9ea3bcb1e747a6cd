#pragma once
// Registers the components of this folder (and the toolkit's) under their
// class names, with the fields templates save; registering again changes
// nothing.
void RegisterUiComponents();
