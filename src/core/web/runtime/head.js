// The head part of the menu runtime.
