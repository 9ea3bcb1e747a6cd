-- The map config script of the export tool's test project.
function GetTerrains()
  local rows = {
    { ID = 1, route = "grass", name = "grass", cost = 2, pass = 1 },
    { ID = 2, route = "missing", name = "no template", cost = 5, pass = 5 },
  }
  return rows, #rows
end

function GetParts()
  local rows = {
    { ID = 10, route = "house", name = "house", cost = 3, pass = 2, modelData = "", size = { 1, 2 } },
  }
  return rows, #rows
end
