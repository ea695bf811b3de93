// Keeps the support library a real archive; the fakes are header-only.
