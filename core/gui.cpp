// The windows of the application core: main window, login, archiving, about box and the list/dialog framework.
