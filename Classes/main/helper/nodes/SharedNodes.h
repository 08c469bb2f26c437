#pragma once
// Nodes the game keeps from one scene to the next (the top and bottom bars, the shadow and
// selection mark moved from cell to cell) hold textures and programs of the director that
// made them.  Each owner hands its drop function here when it first makes such a node; the
// director's purge calls every one, so a later director (on a new GL context, or the next
// screen measured in the same process) makes nodes of its own instead of drawing with
// objects of one that has ended.
//
// Main thread only.

// Adds `drop` (once; a null does nothing) to the functions the director's purge calls.  A drop
// function lets go of its nodes and makes nothing; it may be called when it holds none.
void dropWithDirector(void (*drop)());

// Calls every drop function now (the director's purge does this, nodes first, before the
// caches whose objects they hold).
void dropSharedNodes();
