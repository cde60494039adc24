#pragma once

/// The sound device. Until it is opened, and where there is none, sounds take their time in silence.
namespace Velder::AudioOutput {

/// Says whether a device was found; having none is not an error.
bool Open();
void Close();

} // namespace Velder::AudioOutput
