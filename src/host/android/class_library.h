#pragma once

/// The Java classes that exist on this host: as much of Android as the client calls, and the application's own.
namespace Host::ClassLibrary {

void DeclareAll();

void DeclareActivity();
void DeclareSystemClasses();
void DeclareDialogClasses();
void DeclareApplicationClasses();

} // namespace Host::ClassLibrary
