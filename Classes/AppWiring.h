#pragma once
// The one place that fills the root layer's screen slots and installs the hooks by which
// lower libraries reach higher ones.  Called once by the program entry before the
// application runs; later subsystems add their lines here.
void wireGameServices();
