#pragma once

// Checked before any SFML audio object exists: with no sound device, OpenAL floods
// stderr with errors and spins a core for as long as a stream "plays".
namespace Platform {

bool soundDeviceAvailable();

}  // namespace Platform
