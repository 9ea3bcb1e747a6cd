#pragma once
// The Lua bindings of boot: LanguageContrl (also as
// Vexor.Singleton_LanguageContrl.Instance), LanguageContrl.LanguageType and
// LanguageCom, with the toolkit's bindings they rely on. Adds them to every
// Lua state made afterwards; a second call adds nothing.
void RegisterBootLua();

// The start-up driver's classes (Engine_lua.cpp); RegisterBootLua calls it.
void RegisterStartUpLua();
