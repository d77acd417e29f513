"""The converter of Kovalu's default data set: published catalogues and images in Kovalu's own formats."""
