#pragma once
// Plugs the two updates into the start chain: the whole-package download
// (DownloadPakage) and the hot update by file list (ClientUpdate), each added
// to "Engine" when the chain asks for it, its Callback ending the step.
// InstallClientServices calls it; tests that reset the chain call it again.

void InstallUpdateSteps();
