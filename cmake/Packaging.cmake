# The Debian package, by `cpack -G DEB` in the build folder. Its Depends come
# from dpkg-shlibdeps, so they follow the libraries the programs link.
set(CPACK_PACKAGE_NAME samplegen)
set(CPACK_PACKAGE_VENDOR "samplegen authors")
set(CPACK_PACKAGE_CONTACT "samplegen authors <authors@samplegen.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random samples of points from packed circles")
set(CPACK_PACKAGE_DESCRIPTION
  "A small desktop tool that draws a random sample of points: the centres of\n\
up to 80 non-overlapping circles whose radii follow a normal law with a given\n\
mean and variance, packed greedily around an origin. The centres are listed,\n\
the circles drawn to scale, and both can be copied to the clipboard: the\n\
coordinates as tab-separated text with decimal commas, the picture as a bitmap.\n\
samplegen-batch draws the same samples for scripts.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY samplegen)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
include(CPack)
