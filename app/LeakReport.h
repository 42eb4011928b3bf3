#pragma once
// Sanitizer builds: leak reports that name the graphics driver instead of an unknown module.
namespace tessel
{
// Keeps every library loaded now mapped until the process ends, so that the leak check at
// exit can tell which one allocated what (the GL driver and its helpers are loaded with the
// window and unloaded when it closes, which leaves their leaks without a name to suppress).
// Does nothing outside an AddressSanitizer build.
void KeepLibrariesForLeakReport();
} // namespace tessel
