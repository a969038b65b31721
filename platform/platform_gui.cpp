// The widget layer of the platform: the grid under grid/, the edits and image lists under widgets/.
