#pragma once
// Registers the components of this folder (and the toolkit's) under their
// class names, with the fields templates save; registering again changes
// nothing.
void RegisterUiComponents();

// Declares the game shaders the charts, model views, masks and clippers
// draw with ("Unlit/Color", the stock and clip particle shaders, the model
// shaders with "_IsUIMask" and "_Area"); a shader already declared stays.
void InstallUiShaders();
