-- The server mode: the host sets "mode" before "Main" starts (0 standalone, 1 server).
return { mode = 0 }
