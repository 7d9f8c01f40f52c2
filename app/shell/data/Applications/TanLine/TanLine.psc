{ Tangential Line: the application behind Draw > Line > "Tangential Line...". }
begin
  ShowMessage('Tangential Line: a line tangent to two circles is drawn here once the CAD functions are at hand.');
end.
