-- Run twice by ardour_session.sh in ardour7-lua on the dummy backend, as a
-- user opens a project again in a new Ardour process:
--   TESSALINE_STEP=create  a session gets a track with the plug-in and an
--                          edited parameter, and is saved; then the
--                          parameter moves once more while the transport
--                          rolls;
--   TESSALINE_STEP=reload  the session is loaded, the plug-in and the value
--                          are checked, and it is saved under a second
--                          snapshot name, so the shell can compare the
--                          plug-in state of both saves.
local dir = os.getenv ("TESSALINE_SESSION_DIR")
local step = os.getenv ("TESSALINE_STEP")
local param = tonumber (os.getenv ("TESSALINE_PARAMETER"))
local value = tonumber (os.getenv ("TESSALINE_VALUE"))
local name = "tessaline"

local function find_plugin ()
	for route in Session:get_routes ():iter () do
		local i = 0
		while true do
			local proc = route:nth_plugin (i)
			if proc:isnil () then break end
			if proc:display_name () == "Tessaline" then return proc end
			i = i + 1
		end
	end
	return nil
end

assert (AudioEngine:set_backend ("None (Dummy)", "", ""), "no dummy backend")

if step == "create" then
	assert (create_session (dir, name, 48000), "session not created")
	local tracks = Session:new_audio_track (2, 2, nil, 1, "ZEZ2", -1, ARDOUR.TrackMode.Normal, true)
	local proc = ARDOUR.LuaAPI.new_plugin (Session, "Tessaline", ARDOUR.PluginType.VST3, "")
	assert (not proc:isnil (), "the session does not know the plug-in")
	assert (tracks:front ():add_processor_by_index (proc, 0, nil, true) == 0, "plug-in not added")
	print ("added", proc:display_name (), "with", proc:to_insert ():plugin (0):parameter_count (), "parameters")

	-- The value reaches the plug-in in the engine's next cycles.
	assert (ARDOUR.LuaAPI.set_processor_param (proc, param, value), "parameter not set")
	ARDOUR.LuaAPI.wait_for_process_callback (8, 5)
	print ("parameter", param, "saved as", ARDOUR.LuaAPI.get_processor_param (proc, param))
	assert (Session:save_state ("", false, false, false, false, false) == 0, "not saved")

	-- While the transport rolls a value comes as a parameter change of the
	-- block, on the audio thread, as automation does while a project plays,
	-- and the plug-in stores it there under its lock. The plug-in learns that
	-- the transport rolls from a block, so some blocks run rolling first.
	-- Nothing of this is saved.
	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	for _ = 1, 200 do
		if Session:transport_rolling () then break end
		ARDOUR.LuaAPI.wait_for_process_callback (1, 1)
	end
	assert (Session:transport_rolling (), "the transport does not roll")
	ARDOUR.LuaAPI.wait_for_process_callback (8, 5)
	assert (ARDOUR.LuaAPI.set_processor_param (proc, param, value / 2), "parameter not set while rolling")
	ARDOUR.LuaAPI.wait_for_process_callback (8, 5)
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	ARDOUR.LuaAPI.wait_for_process_callback (8, 5)
else
	assert (load_session (dir, name), "session not loaded")
	ARDOUR.LuaAPI.wait_for_process_callback (8, 5)
	local proc = find_plugin ()
	assert (proc, "the plug-in is missing from the loaded session")
	-- The plug-in keeps whole values (0.75 of VCA 2 level's 127 is 95), so the
	-- value comes back within half a step of the one set.
	local loaded = ARDOUR.LuaAPI.get_processor_param (proc, param)
	print ("parameter", param, "loaded as", loaded)
	assert (math.abs (loaded - value) < 0.005, "the parameter came back as " .. tostring (loaded))
	assert (Session:save_state ("reloaded", false, false, false, false, false) == 0, "loaded session not saved")
end

close_session ()
print ("TESSALINE-SESSION-" .. step .. "-OK")
