// The end of a window object while messages of its own are being handled. A
// window may be destroyed in the middle of one of its messages (a command
// chosen in a menu closes the menu; a box a key put up runs a loop in which
// the window's frame closes): its handlers further up still go on with the
// object, so the object is kept until the outermost of its messages returns.
// A window that deletes itself at its end (PostNcDestroy) is kept so by the
// framework; an object its owner deletes goes through AfxDestroyAndDelete.
#pragma once

class CWnd;

// Destroys the window of an object the caller owns, if it has one, and deletes
// the object: at once, or, while one of the window's own messages is still
// being handled further up, as soon as the outermost of them returns. The
// caller lets go of the pointer either way.
void AfxDestroyAndDelete(CWnd* pWnd);
