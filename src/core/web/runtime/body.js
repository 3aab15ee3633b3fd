// The body part of the menu runtime.
