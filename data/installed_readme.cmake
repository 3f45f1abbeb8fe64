# Writes the README as installed: the pictures it shows are not installed, so their links point
# at the same files on the project's home page.
#   cmake -DIN=README.md -DOUT=... -DHOMEPAGE=https://.../ -P installed_readme.cmake
file(READ ${IN} text)
string(REPLACE "](docs/" "](${HOMEPAGE}docs/" text "${text}")
file(WRITE ${OUT} "${text}")
